#include "host/dialog_user.h"

#include <algorithm>
#include <utility>

namespace host
{

Dialog_user::~Dialog_user()
{
    if (installed)
        uninstall();
}

void Dialog_user::install()
{
    if (installed)
        return;
    previous = DG_set_dialog_user(this);
    installed = true;
}

void Dialog_user::uninstall()
{
    if (!installed)
        return;
    // Only put the previous user back when nobody replaced this one in the meantime.
    if (DG_get_dialog_user() == this)
        DG_set_dialog_user(previous);
    previous = nullptr;
    installed = false;
}

Dialog_user& Dialog_user::expect(std::int16_t resource_id, std::vector<DG_user_action> actions)
{
    scripts.push_back(Script{resource_id, std::move(actions)});
    return *this;
}

void Dialog_user::clear()
{
    scripts.clear();
    records.clear();
    for (Active_run& run : active)
        run.record = static_cast<std::size_t>(-1);
}

std::int16_t Dialog_user::act(std::int16_t dialog_id, const DG_user_action& action)
{
    return DG_perform_action(dialog_id, action);
}

Dialog_user::Active_run* Dialog_user::find_run(std::int16_t dialog_id)
{
    // The innermost run of that dialog: runs nest, so it is searched from the top.
    for (auto it = active.rbegin(); it != active.rend(); ++it)
    {
        if (it->dialog_id == dialog_id)
            return &*it;
    }
    return nullptr;
}

void Dialog_user::modal_started(const DG_dialog_info& dialog)
{
    Active_run run;
    run.dialog_id = dialog.dialog_id;
    Dialog_run_record record;
    record.dialog_id = dialog.dialog_id;
    record.resource_id = dialog.resource_id;
    record.title = dialog.title;
    auto found = std::find_if(scripts.begin(), scripts.end(),
                              [&](const Script& script) {
                                  return script.resource_id == any_dialog ||
                                         script.resource_id == dialog.resource_id;
                              });
    if (found != scripts.end())
    {
        run.actions.assign(found->actions.begin(), found->actions.end());
        record.scripted = true;
        scripts.erase(found);
    }
    run.record = records.size();
    records.push_back(record);
    active.push_back(std::move(run));
}

bool Dialog_user::next_action(const DG_dialog_info& dialog, DG_user_action& action)
{
    Active_run* run = find_run(dialog.dialog_id);
    if (run == nullptr || run->actions.empty())
        return false;
    action = std::move(run->actions.front());
    run->actions.pop_front();
    if (run->record < records.size())
        ++records[run->record].actions_played;
    return true;
}

void Dialog_user::modal_ended(const DG_dialog_info& dialog, std::int16_t result)
{
    for (auto it = active.rbegin(); it != active.rend(); ++it)
    {
        if (it->dialog_id != dialog.dialog_id)
            continue;
        if (it->record < records.size())
        {
            records[it->record].ran_out = it->actions.empty();
            records[it->record].result = result;
        }
        active.erase(std::next(it).base());
        return;
    }
}

} // namespace host
