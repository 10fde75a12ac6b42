#pragma once

// The in-process host with the stand-in's library files loaded as the project's library, in
// the order given; the parts' indices by name (UTF-8). The application's project context,
// which the look-ups by name use, is dropped before the host goes.

#include "framework/app/application.h"
#include "host/environment_store.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/project_store.h"
#include "platform/gsroot/text.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

class Library_fixture : public Host_fixture
{
  protected:
    void load_files(std::initializer_list<const char*> files)
    {
        std::vector<host::Project_part> parts;
        for (const char* file : files)
        {
            std::string error;
            ASSERT_TRUE(host::read_library_file(file, parts, error)) << error;
        }
        for (const host::Project_part& part : parts)
            index[CHUnicodeToUTF8(part.name)] = host::add_library_part(host(), part);
    }
    void TearDown() override
    {
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    std::int32_t at(const std::string& name) const { return index.at(name); }
    host::Project_store& project() { return host::project_store(host()); }
    host::Environment_store& env() { return host::environment_store(host()); }

    std::map<std::string, std::int32_t> index;
};
