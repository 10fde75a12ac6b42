/*
 * Keeps a table of functions by library part name and applies them to the parameters of stored
 * objects. run_parameter_script finds the object's part through its index, looks up the part's
 * name, unpacks the memo's parameters into a list, lets the function change that list and packs it
 * into the stored memo again. The table is one static map shared by all hosts;
 * set_parameter_script adds, replaces or removes its entries.
 */
#include "host/parameter_scripts.h"

#include "host/parameter_list.h"
#include "host/project_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

namespace host
{

namespace
{

constexpr std::uint32_t object_type = 6;
constexpr double parking_space_width = 2.5;

// Names match without regard to case, and the first match wins.
Host_parameter* find(std::vector<Host_parameter>& list, const std::string& name)
{
    const auto lower = [](std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    const std::string wanted = lower(name);
    for (Host_parameter& p : list)
        if (lower(p.name) == wanted)
            return &p;
    return nullptr;
}

void car_parking(const el::Element_record& record, std::vector<Host_parameter>& parameters)
{
    const Host_parameter* update_all = find(parameters, "updateAll");
    Host_parameter* spaces = find(parameters, "park_number");
    if (update_all == nullptr || spaces == nullptr || update_all->array || spaces->array ||
        update_all->number == 0.0)
        return;
    el::Object_record object;
    std::memcpy(static_cast<void*>(&object), &record, sizeof object);
    const double count = std::floor(std::fabs(object.a) / parking_space_width);
    // A side of 13.1 gives 13.1 / 2.5 = 5.24, so 5 spaces. The count stops at a million, and a
    // side that is not finite gives 0.
    spaces->number = std::isfinite(count) ? std::min(count, 1.0e6) : 0.0;
}

std::map<std::u16string, Parameter_script>& scripts()
{
    static std::map<std::u16string, Parameter_script> table{
        {u"Vellacor Car Parking", car_parking},
    };
    return table;
}

} // namespace

void set_parameter_script(const std::u16string& part_name, Parameter_script script)
{
    if (script)
        scripts()[part_name] = std::move(script);
    else
        scripts().erase(part_name);
}

void run_parameter_script(Host& host, Stored_element& element)
{
    if (element.record.header.type != object_type ||
        !element.memo.fields[offsetof(el::Memo_record, parameters) / 8])
        return;
    el::Object_record object;
    std::memcpy(static_cast<void*>(&object), &element.record, sizeof object);
    const Project_part* part = project_store(host).part_at(std::int32_t(object.libpart_index));
    if (part == nullptr)
        return;
    const auto script = scripts().find(part->name);
    if (script == scripts().end())
        return;
    el::Memo_record memo;
    if (!element.memo.to(memo))
        return;
    std::vector<Host_parameter> parameters;
    if (memo.parameters != nullptr && read_parameter_handle(memo.parameters, &parameters, nullptr))
    {
        script->second(element.record, parameters);
        // The new handle is made before the old one is disposed of, so a failure here leaves the
        // stored memo as it was.
        if (GSHandle changed = make_parameter_handle(parameters))
        {
            dispose_parameter_handle(&memo.parameters);
            memo.parameters = changed;
            // The stored memo is rebuilt before the working copy is disposed of below.
            element.memo = Stored_memo::from(&memo);
        }
    }
    dispose_memo_record(memo);
}

} // namespace host
