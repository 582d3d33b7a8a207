// SPDX-License-Identifier: MIT
// A function whose body is a try block is refused, as try is.
int checked(int n)
try {
	return n;
} catch (...) {
	return 0;
}

int main()
{
	return checked(0);
}
