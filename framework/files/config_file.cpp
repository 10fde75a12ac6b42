/*
 * Keeps the add-on's settings as an XML tree in memory. read fills the tree from the user's file,
 * else from the installed one, else with an empty root; the getters and setters work on that tree,
 * and write saves it to the user's path. read has to come first: without a tree the setters
 * refuse, the getters return false or their default, and write reports success without touching a
 * file.
 */
#include "framework/files/config_file.h"

#include "framework/base/alert.h"
#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"
#include "framework/files/addon_folders.h"
#include "framework/files/file.h"
#include "framework/files/xml_document.h"
#include "framework/files/xml_text.h"

#include <cerrno>
#include <cstdlib>

namespace Archi_frame
{

namespace
{

// The folder is taken by value, so the names appended here do not reach the caller's location. An
// empty result means there is no path, and a null sub_folder puts the file directly in the folder.
std::string path_in(IO::Location folder, bool have_folder, const char* sub_folder)
{
    if (!have_folder)
        return {};
    if (sub_folder != nullptr)
        folder.AppendToLocal(IO::Name(sub_folder));
    folder.AppendToLocal(IO::Name(Archi_config_file::file_text));
    std::string path;
    folder.ToPath(&path);
    return path;
}

} // namespace

Archi_config_file::Archi_config_file() = default;

Archi_config_file::~Archi_config_file() = default;

std::string Archi_config_file::installed_path() const
{
    IO::Location folder;
    const bool found = addons_folder_location(folder);
    return path_in(folder, found, folder_text);
}

std::string Archi_config_file::user_path() const
{
    IO::Location folder;
    const bool found = user_folder_location(folder);
    return path_in(folder, found, nullptr);
}

bool Archi_config_file::read(bool show_errors)
{
    // Dropped first, so a failed read leaves no tree and a later write cannot replace the
    // unreadable file with old settings.
    document.reset();
    const std::string user = user_path();
    const std::string installed = installed_path();
    std::string chosen;
    if (!user.empty() && Archi_file::exists(user))
        chosen = user;
    else if (!installed.empty() && Archi_file::exists(installed))
        chosen = installed;
    if (chosen.empty())
    {
        // Having no file is not an error: an empty root gives the setters something to add to, and
        // the next write creates the user's file.
        document = std::make_unique<Archi_xml_node>("Vellacor");
        document->set_parent(nullptr);
        document->set_kind(Archi_xml_node::kind_complete);
        return true;
    }
    document.reset(Archi_xml_document::read_file(to_wstring(chosen)));
    if (!document)
    {
        if (show_errors)
            Archi_notify::alert(alert_error, addon_display_name(),
                                "An error has occurred while reading the configuration file '" +
                                    chosen + "'.",
                                "OK", "", "");
        return false;
    }
    return true;
}

bool Archi_config_file::write(bool show_errors)
{
    const std::string user = user_path();
    if (!document)
        return true;
    // Saved to the user's path even when the settings came from the installed file; the next read
    // then finds the user's copy first.
    if (!user.empty() && document->write_file(to_wstring(user)))
        return true;
    if (show_errors)
        Archi_notify::alert(alert_error, addon_display_name(),
                            "An error occurred while writing configuration settings to '" + user +
                                "'. Please check that the file is not marked as read-only. "
                                "\r\n\r\nThe configuration settings have not been saved.",
                            "OK", "", "");
    return false;
}

bool Archi_config_file::get_zone_category(const std::u16string& key, std::string& code) const
{
    if (!document)
        return false;
    const Archi_xml_node* roles = document->find_child(u"ZoneCategory");
    if (roles == nullptr)
        return false;
    const Archi_xml_node* entry = roles->find_child(key);
    if (entry == nullptr)
        return false;
    // code is assigned only once the entry is found, so the caller's value survives a false
    // return.
    code = to_string(trim(entry->get_text(), false));
    return true;
}

bool Archi_config_file::set_zone_category(const std::u16string& key, const std::u16string& code)
{
    // Checked before anything is made, so a refused key leaves the document as it was.
    if (!document || !is_xml_name(key))
        return false;
    Archi_xml_node* roles = document->find_child(u"ZoneCategory");
    if (roles == nullptr)
    {
        roles = new Archi_xml_node("ZoneCategory");
        // The link is made in both directions, so that the next find_child on the root meets this
        // node instead of making a second one.
        roles->set_parent(document.get());
        roles->set_kind(Archi_xml_node::kind_complete);
        document->add_child(roles);
    }
    return roles->set_child_text(to_string(key), to_string(code), 1);
}

std::int32_t Archi_config_file::get_base_hotspots() const
{
    if (!document)
        return 1;
    const Archi_xml_node* node = document->find_child(u"BaseHotspots");
    if (node == nullptr)
        return 1;
    const std::u16string text = node->get_text();
    if (trim(text, false).empty())
        return 1;
    // The integer test sees the text as it stands: " 5" is no integer.
    const std::string narrow = to_string(text);
    // A lone minus sign has no digits, and strtoll would turn it into 0 instead of the default 1.
    if (!is_numeric(narrow, true) || narrow == "-")
        return 1;
    // strtoll sets errno on overflow but never clears it, so an ERANGE left from an earlier call
    // would reject good text.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(narrow.c_str(), &end, 10);
    // Beyond 32 bits the text names no value this setting can hold.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return 1;
    // The cast loses nothing after the range test: 3000000000 fits a long long without ERANGE but
    // exceeds 2147483647, so it has already returned 1.
    return static_cast<std::int32_t>(value);
}

bool Archi_config_file::set_base_hotspots(std::int32_t value)
{
    if (!document)
        return false;
    // Changes the tree only; the value reaches the disk with the next write.
    return document->set_child_text("BaseHotspots", std::to_string(value), 1);
}

} // namespace Archi_frame
