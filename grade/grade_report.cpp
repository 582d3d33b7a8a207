// SPDX-License-Identifier: MIT
// grade_report: asks for a student's first name, last name, ID and point
// score, and writes the record back with a letter grade.
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>

int main()
{
	const char *const name = "grade_report";
	// The longest first name, last name and student ID, in bytes; each
	// array holds one byte more, for the terminating zero.
	constexpr std::size_t limit[] = {19, 19, 8};
	char firstname[limit[0] + 1], lastname[limit[1] + 1], student_id[limit[2] + 1];
	int point = 0;
	const char *const prompt[] = {
		"Enter Firstname : ", "Enter Lastname : ", "Enter Student ID : ", "Enter point : "};
	const char *const field[] = {"first name", "last name", "student ID"};

	for (int step = 0; step < 4; step++) {
		// Flush so that the prompt shows before we wait, on a pipe too.
		// std::cout is synchronised with C's stdio, so a failed write leaves
		// its reason in errno.
		if (!(std::cout << prompt[step] << std::flush)) {
			std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
			return 1;
		}
		const bool ended = (std::cin >> std::ws).eof();
		if (!ended) {
			// Extracting into an array stops one short of its size, leaving
			// room for the terminating zero; a word that goes on is refused.
			// The limits count bytes: a letter outside ASCII takes several.
			if (step == 0)
				std::cin >> firstname;
			else if (step == 1)
				std::cin >> lastname;
			else if (step == 2)
				std::cin >> student_id;
			else
				std::cin >> point;
		}
		// The stream stops alike at the end of input and at a failed read;
		// only the C stream behind std::cin tells them apart.
		if (std::ferror(stdin)) {
			std::cerr << name << ": read error: " << std::strerror(errno) << '\n';
			return 1;
		}
		if (ended) {
			std::cerr << name << ": input ended before the record was complete\n";
			return 1;
		}
		if (!std::cin) {
			std::cerr << name << ": point is not a whole number from -2147483648 to 2147483647\n";
			return 1;
		}
		if (step < 3 && std::cin.peek() != EOF && !std::isspace(std::cin.peek())) {
			std::cerr << name << ": " << field[step] << " is longer than " << limit[step] << " bytes\n";
			return 1;
		}
	}

	const char grade = point >= 90 ? 'A' : point >= 80 ? 'B' : point >= 70 ? 'C' : point >= 60 ? 'D' : 'F';
	std::cout << firstname << ' ' << lastname << '\n' << student_id << '-' << point << '-' << grade;

	if (!(std::cout << std::flush)) {
		std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
		return 1;
	}
	return 0;
}
