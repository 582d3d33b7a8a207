// SPDX-License-Identifier: MIT
// The kinds of value that the record shows: numbers, bool, char, texts in
// arrays and strings, bytes that are no UTF-8 character, floating point,
// array elements, pointers, and a variable not set.
#include <iostream>
#include <string>

int main()
{
	long big = -5000000000;
	unsigned char byte = 200;
	bool yes = true;
	char letter = '\n';
	char name[8] = "L\xc3\xa9o";
	char broken[4] = {'a', '\xc3', 'b', '\0'};
	std::string text = "tab\there";
	double ratio = 0.1;
	float half = 0.5f;
	short pairs[2][2] = {{1, 2}, {3, 4}};
	int *to = nullptr;
	int target = 7;
	to = &target;
	const char *words = name;
	int unset;
	std::cin >> unset;
	text += '!';
	return static_cast<int>(static_cast<double>(big % 2 + byte + yes + letter + name[0] + broken[0]) + ratio + half +
				pairs[0][0] + *to + words[0] + unset) == 0;
}
