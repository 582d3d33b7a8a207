// SPDX-License-Identifier: MIT
// Enums: a scoped enum of a traffic light's colours, stepped through a
// switch, and a plain one for what a driver does.
#include <iostream>

enum class Light { red, green, yellow };
enum Action { stop, go, slow_down };

Light next(Light light)
{
	switch (light) {
	case Light::red:
		return Light::green;
	case Light::green:
		return Light::yellow;
	case Light::yellow:
		break;
	}
	return Light::red;
}

Action action(Light light) { return light == Light::red ? stop : light == Light::green ? go : slow_down; }

int main()
{
	const char *names[] = {"red", "green", "yellow"};
	const char *actions[] = {"stop", "go", "slow down"};
	int changes = 0;
	std::cout << "Changes (0-10): ";
	if (!(std::cin >> changes) || changes < 0 || changes > 10) {
		std::cout << "Not a count.\n";
		return 1;
	}
	Light light = Light::red;
	for (int i = 0; i < changes; i++) {
		light = next(light);
		std::cout << names[static_cast<int>(light)] << ": " << actions[action(light)] << '\n';
	}
	return 0;
}
