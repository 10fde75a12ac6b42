#include "platform/gsroot/resources.h"
#include "platform/win/debug_output.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif

// Loading the module registers its resources and leaves the active module alone; unloading it
// (the release having run, or never having been initialised) removes them without a word.
TEST(ModuleAttach, LoadingRegistersTheResourcesAndUnloadingRemovesThem)
{
    const std::size_t modules = RSGetModuleCount();
    const GSResModule active = RSGetActiveModule();
    win_clear_debug_output();

    void* module = dlopen(LANDOVAR_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_EQ(RSGetModuleCount(), modules + 1);
    EXPECT_EQ(RSGetActiveModule(), active);
    EXPECT_NE(dlsym(module, "GetExportedFuncAddrs"), nullptr);
    EXPECT_NE(dlsym(module, "SetImportedFuncAddrs"), nullptr);
    EXPECT_EQ(dlsym(module, "host_attach_module"), nullptr) << "only the two exports are seen";

    ASSERT_EQ(dlclose(module), 0);
    void* still = dlopen(LANDOVAR_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still != nullptr)
    {
        dlclose(still);
        GTEST_SKIP() << "the loader keeps the module mapped; detach cannot be observed";
    }
    EXPECT_EQ(RSGetModuleCount(), modules);
    EXPECT_TRUE(win_debug_output().empty()) << "no context word was set";
}
