// SPDX-License-Identifier: MIT
// try is refused.
int main()
{
	try {
		return 0;
	} catch (...) {
		return 1;
	}
}
