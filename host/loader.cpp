// The module loader comes with the add-on entry points.
