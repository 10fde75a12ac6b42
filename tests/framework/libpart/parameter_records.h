#pragma once

// Host parameter records as the tests build them, with the array handles they own. The owner
// kills every handle it made and checks at the end that nothing else is left alive.

#include "framework/libpart/parameter_values.h"

#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace parameter_test
{

using Archi_frame::Parameter_record;
namespace env = platform::api::environment;

inline Parameter_record scalar_record(std::uint32_t type, double number,
                                      const std::string& name = "p")
{
    Parameter_record record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.type = type;
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name));
    record.value.number = number;
    return record;
}

inline Parameter_record text_record(const std::u16string& text, const std::string& name = "p")
{
    Parameter_record record = scalar_record(12, 0.0, name);
    std::memcpy(record.value.text, text.data(),
                std::min(text.size(), std::size_t(env::parameter_text_size)) * 2);
    return record;
}

inline Parameter_record array_record(std::uint32_t type, std::int32_t rows, std::int32_t columns,
                                     GSHandle values, const std::string& name = "p")
{
    Parameter_record record = scalar_record(type, 0.0, name);
    record.modifier = env::parameter_array;
    record.rows = rows;
    record.columns = columns;
    record.value.array = values;
    return record;
}

// Handles made for records, killed when the test ends.
class Handles
{
  public:
    ~Handles() { clear(); }
    GSHandle numbers(const std::vector<double>& values)
    {
        return bytes(values.data(), values.size() * sizeof(double));
    }
    GSHandle units(const std::u16string& units) { return bytes(units.data(), units.size() * 2); }
    GSHandle bytes(const void* data, std::size_t size)
    {
        GSHandle handle = BMAllocateHandle(GSSize(size), 2, 0);
        if (size != 0)
            std::memcpy(*handle, data, size);
        made.push_back(handle);
        return handle;
    }
    // A handle someone else made, killed with these.
    void adopt(GSHandle handle) { made.push_back(handle); }
    void clear()
    {
        for (GSHandle& handle : made)
            BMKillHandle(&handle);
        made.clear();
    }

  private:
    std::vector<GSHandle> made;
};

// Fails the test when a handle taken during it is still alive at its end.
class Leak_check : public ::testing::Test
{
  protected:
    void SetUp() override { live = BMLiveHandleCount(); }
    void TearDown() override
    {
        handles.clear();
        EXPECT_EQ(BMLiveHandleCount(), live) << "a memory handle was left alive";
    }
    Handles handles;

  private:
    std::int64_t live = 0;
};

// The units of an array handle.
inline std::u16string handle_units(GSHandle handle)
{
    std::u16string units(std::size_t(BMGetHandleSize(handle)) / 2, u'\0');
    std::memcpy(units.data(), *handle, units.size() * 2);
    return units;
}

} // namespace parameter_test
