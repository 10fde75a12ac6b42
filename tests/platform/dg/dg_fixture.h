#pragma once

// A dialog manager with dialogs of its own: a resource module holding the test dialogs made
// active, a scripted user installed, and a callback that logs what it receives and answers
// what the test tells it to.

#include "host/dialog_user.h"
#include "platform/dg/dg.h"
#include "platform/dg/dialog_log.h"
#include "platform/gsroot/resources.h"

#include "support/test_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dg_test
{

inline constexpr const char* probe_dialogs = R"(
dialog 100 "Probe" 200 100 at 30 40
cancel 3
item 1 button "OK" 10 70 60 20 subtype 1
item 2 realedit "" 10 10 80 20 min "0" max "10"
item 3 button "Cancel" 80 70 60 20 subtype 1
item 4 checkbox "Flag" 10 40 80 14
item 5 radio "A" 100 10 40 14 group 1
item 6 radio "B" 100 30 40 14 group 1 value 1
item 7 text "Label" 100 50 80 14
item 8 intedit "" 150 10 40 20 min "1" max "250"
item 9 button "Disabled" 150 70 40 20 disabled
item 10 radio "C" 100 70 40 14 group 2
item 11 radio "D" 100 90 40 14 group 2
end
dialog 103 "Missing page" 100 100
item 1 tabcontrol "" 0 0 100 100 pages 110 999
end
)";
// The probe dialogs and the common ones (tests/support/test_dialogs.h).
inline const std::string test_dialogs = dialog_test::with_common_dialogs(probe_dialogs);

struct Received
{
    std::int16_t message = 0;
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    DGMessageData data = 0;
};

// The callback's other side: every message is logged, and `answer` decides the answer.
struct Probe
{
    std::vector<Received> received;
    std::function<std::int16_t(const Received&)> answer;

    static std::int16_t callback(std::int16_t message, std::int16_t dialog_id, std::int16_t item,
                                 DGUserData user_data, DGMessageData data)
    {
        auto* probe = reinterpret_cast<Probe*>(user_data);
        const Received r{message, dialog_id, item, data};
        probe->received.push_back(r);
        return probe->answer ? probe->answer(r) : 0;
    }
    DGUserData user_data() { return reinterpret_cast<DGUserData>(this); }

    std::vector<std::int16_t> messages() const
    {
        std::vector<std::int16_t> codes;
        for (const Received& r : received)
            codes.push_back(r.message);
        return codes;
    }
};

class DgFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DG_reset();
        module = RSAddModule(test_dialogs);
        ASSERT_NE(module, rs_no_module);
        previous = RSSetActiveModule(module);
        user.install();
    }
    void TearDown() override
    {
        user.uninstall();
        RSSetActiveModule(previous);
        RSRemoveModule(module);
        DG_reset();
    }

    // Runs dialog `resource` modally with the probe and this script.
    std::int16_t run(std::int16_t resource, std::vector<DG_user_action> actions)
    {
        user.expect(resource, std::move(actions));
        return DGModalDialog(resource, &Probe::callback, probe.user_data());
    }

    GSResModule module = rs_no_module;
    GSResModule previous = rs_no_module;
    host::Dialog_user user;
    Probe probe;
};

} // namespace dg_test
