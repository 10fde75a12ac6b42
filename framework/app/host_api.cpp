// The host function table and its slot wrappers.
