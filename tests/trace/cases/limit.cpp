// More steps than an answer's record keeps.
int main()
{
	int n = 0;
	while (n < 6000)
		n++;
	return n == 6000 ? 0 : 1;
}
