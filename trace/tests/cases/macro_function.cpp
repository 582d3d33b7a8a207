// SPDX-License-Identifier: MIT
// A function whose body a macro writes is refused: the markers would have
// no place in it.
#define CONSTANT(name, value) \
	int name() { return value; }
CONSTANT(zero, 0)

int main()
{
	return zero();
}
