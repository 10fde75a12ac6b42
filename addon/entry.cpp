// The add-on's entry points.
extern "C" __attribute__((visibility("default"))) int SetImportedFuncAddrs(void*) { return 0; }
extern "C" __attribute__((visibility("default"))) int GetExportedFuncAddrs(unsigned, void*) { return 0; }
