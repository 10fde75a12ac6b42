#include "framework/files/language_file.h"

#include "framework/base/text_convert.h"
#include "framework/files/addon_folders.h"
#include "framework/files/file.h"
#include "framework/files/xml_document.h"
#include "framework/base/alert.h"

#include <memory>

namespace Archi_frame
{

namespace
{

std::u16string path_of(IO::Location folder, bool have_folder)
{
    if (!have_folder || folder.AppendToLocal(IO::Name(Archi_language_file::file_name())) != 0)
        return {};
    std::string path;
    if (folder.ToPath(&path) != 0)
        return {};
    return to_wstring(path);
}

} // namespace

Archi_language_file::Archi_language_file()
{
    load();
}

Archi_language_file::~Archi_language_file() = default;

bool Archi_language_file::load()
{
    if (loaded)
        return true;
    IO::Location folder;
    bool found = addon_file_folder_location(folder);
    installed_path = path_of(folder, found);
    found = user_folder_location(folder);
    user_path = path_of(folder, found);
    if (installed_path.empty())
        return false;
    loaded = read();
    return loaded;
}

bool Archi_language_file::read()
{
    const std::u16string& chosen =
        !user_path.empty() && Archi_file::exists(to_string(user_path)) ? user_path : installed_path;
    std::unique_ptr<Archi_xml_node> root(Archi_xml_document::read_file(chosen));
    if (!root)
    {
        // The defaults hold in memory only: the file that could not be read stays as it is.
        report_error("Error Parsing Language File. Language will Default to English.");
        set_defaults();
        return false;
    }
    if (root->get_name() != u"Language_File")
    {
        report_error("Invalid Language File. Language will Default to English.");
        return false;
    }
    read_element(*root);
    return true;
}

void Archi_language_file::read_element(const Archi_xml_node& node)
{
    const std::u16string name = node.get_name();
    if (name == u"Avaliable_Languages")
        read_languages(node);
    else if (name == u"Default_Language")
        default_language = node.get_text();
    else if (name == u"Current_Language")
        current_language = node.get_text();
    else if (name == u"Show_on_Startup")
        show_on_startup = node.get_text() == u"true";
    else
    {
        for (std::int32_t i = 0; i < node.child_count(); ++i)
            read_element(*node.child_at(std::uint32_t(i)));
    }
}

void Archi_language_file::read_languages(const Archi_xml_node& node)
{
    languages.clear();
    for (std::int32_t i = 0; i < node.child_count(); ++i)
        languages.push_back(to_wstring(to_string(node.child_at(std::uint32_t(i))->get_text())));
}

void Archi_language_file::set_defaults()
{
    show_on_startup = true;
    current_language = u"English";
    default_language = u"English";
    languages.assign(1, u"English");
}

void Archi_language_file::report_error(const std::string& message)
{
    Archi_notify::alert(alert_error, "Error", message, "OK", "", "");
}

} // namespace Archi_frame
