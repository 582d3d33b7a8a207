// SPDX-License-Identifier: MIT
// A member function of a class template that runs is refused: its body is
// one text for every type it is made for.
template <class T> struct Box {
	T value;
	T get() const { return value; }
};

int main()
{
	Box<int> box{0};
	return box.get();
}
