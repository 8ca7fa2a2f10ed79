// A DLL of the stand-in product. Each one is built from this source under its own name.
extern "C" __declspec(dllexport) const char* QorvModuleName() { return QORV_MODULE_NAME; }
