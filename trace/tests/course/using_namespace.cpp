// SPDX-License-Identifier: MIT
// using namespace std; inside main: the standard names without std::, in
// main alone.
#include <iostream>
#include <string>

int main()
{
	using namespace std;
	string name;
	int year = 0;
	cout << "Name and year of birth: ";
	if (!(cin >> name >> year) || year < 1900 || year > 2025) {
		cout << "I need a name and a year from 1900 to 2025." << endl;
		return 1;
	}
	int age = 2025 - year;
	cout << name << " turns " << age << " in 2025." << endl;
	if (age >= 18)
		cout << "An adult." << endl;
	else
		cout << "Not yet an adult." << endl;
	return 0;
}
