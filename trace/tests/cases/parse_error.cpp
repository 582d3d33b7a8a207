// SPDX-License-Identifier: MIT
// A source that clang cannot parse: its own message is shown.
int main()
{
	return undeclared;
}
