// SPDX-License-Identifier: MIT
// What the JavaScript tests read from another process (the build's facts,
// the browsers, the typist) is read strictly: a field that is not there
// throws, naming it, rather than reading as undefined.

// `value`, with each plain object in it made to throw on a read of a field
// that it does not have, naming the field and what it belongs to.
export function strict(value, what) {
	if (Array.isArray(value)) return value.map((v, i) => strict(v, `${what}[${i}]`));
	if (value === null || typeof value !== "object" || Object.getPrototypeOf(value) !== Object.prototype) return value;
	const fields = Object.fromEntries(Object.entries(value).map(([k, v]) => [k, strict(v, `${what}.${k}`)]));
	// What node itself asks of any object: whether it is a promise, and how
	// to print it.
	const asked = new Set(["then", "toJSON", "inspect", "constructor", "asymmetricMatch"]);
	return new Proxy(fields, {
		get(target, key, receiver) {
			if (typeof key === "symbol" || key in target || asked.has(key)) return Reflect.get(target, key, receiver);
			throw new Error(`${what} has no field "${key}"; it has ${Object.keys(target).join(", ") || "none"}`);
		},
	});
}
