/*
 * Sums up what one scenario step did with the progress window, from the window's call log.
 * begin_progress_step runs first: it arms the cancel position, clears the cancel flag and returns
 * the log's size as a mark. After the step, progress_record reads the entries from that mark on
 * and sorts them by their four-letter code. Both share the window kept in the host's environment
 * store.
 */
#include "host/progress_record.h"

#include "host/environment_store.h"

#include <string>

namespace host
{

std::size_t begin_progress_step(Host& host, std::optional<std::uint32_t> cancel_at)
{
    Progress_window& window = environment_store(host).progress;
    window.cancel_at = cancel_at;
    window.cancel_requested = false;
    return window.log.size();
}

nlohmann::ordered_json progress_record(Host& host, std::size_t log_mark)
{
    const Progress_window& window = environment_store(host).progress;
    bool opened = false;
    bool closed = false;
    bool cancelled = false;
    std::size_t updates = 0;
    std::uint32_t last = 0;
    nlohmann::ordered_json phases = nlohmann::ordered_json::array();
    const auto starts = [](const std::string& entry, const char* code)
    { return entry.compare(0, 4, code) == 0; };
    for (std::size_t i = log_mark; i < window.log.size(); ++i)
    {
        const std::string& entry = window.log[i];
        // Fields start at offset 5, after the code and a separator. A phase text ends at the last
        // space, so "SPRP Saving files 3" gives "Saving files".
        if (starts(entry, "IPWD"))
            opened = true;
        else if (starts(entry, "CPWD"))
            closed = true;
        else if (starts(entry, "SPRP"))
            phases.push_back(window.log[i].substr(5, entry.rfind(' ') - 5));
        else if (starts(entry, "IPRV"))
        {
            ++updates;
            // Each update overwrites the last, so the final one remains.
            last = std::uint32_t(std::stoul(entry.substr(5)));
        }
    }
    if (!opened)
        return nullptr;
    // The cancel counts once the module asked and was told so.
    cancelled = window.cancel_requested;
    return {{"title", window.title}, {"phases", phases},       {"position_updates", updates},
            {"last_position", last}, {"cancelled", cancelled}, {"closed", closed}};
}

} // namespace host
