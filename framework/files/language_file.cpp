/*
 * Keeps the language choices in memory between an XML file and its rewritten copy. Loading settles
 * both paths, picks one copy and fills the members from its elements. Changing the language checks
 * the name against the loaded list, stores it and writes everything back. Writing goes to the
 * user's path alone, so the first change can create a user's copy, which later loads then prefer
 * to the installed one.
 */
#include "framework/files/language_file.h"

#include "framework/base/text_convert.h"
#include "framework/base/xml_escape.h"
#include "framework/files/addon_folders.h"
#include "framework/files/error.h"
#include "framework/files/file.h"
#include "framework/files/xml_document.h"
#include "framework/files/xml_text.h"

#include <memory>

namespace Archi_frame
{

namespace
{

constexpr std::uint32_t xml_creator = 0x20584D4C;
constexpr const char* line_end = "\r\n";

std::string element(const char* indent, const char* tag, const std::u16string& text)
{
    // Escaping comes before the narrowing to 8-bit text, so characters outside ASCII are already
    // written as escapes when the text is converted.
    return std::string(indent) + "<" + tag + ">" + to_string(xml_escape(text, true)) + "</" + tag +
           ">" + line_end;
}

// The folder comes by value, so appending the file name leaves the caller's location alone. Every
// failure gives an empty path, which is what load and write test for.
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

std::u16string Archi_language_file::installed_location()
{
    IO::Location folder;
    const bool found = addon_file_folder_location(folder);
    return path_of(folder, found);
}

std::u16string Archi_language_file::user_location()
{
    IO::Location folder;
    const bool found = user_folder_location(folder);
    return path_of(folder, found);
}

bool Archi_language_file::load()
{
    if (loaded)
        return true;
    // Both paths are stored before anything can fail, because write needs user_path even when
    // nothing was loaded. After a failure loaded stays false, so the next call works out the paths
    // and reads again.
    installed_path = installed_location();
    user_path = user_location();
    if (installed_path.empty())
        return false;
    loaded = read();
    return loaded;
}

bool Archi_language_file::read()
{
    // A user's copy that exists but cannot be parsed does not fall back to the installed one; it
    // leads to the defaults below.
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
    return read_element(*root);
}

bool Archi_language_file::read_element(const Archi_xml_node& node)
{
    // The root passes through here too and, matching none of the four names, has its children
    // visited, so the order and depth of the elements do not matter. When an element occurs twice
    // the later one wins, and a missing one leaves its member as it was. The tag spellings belong
    // to the file format and must stay equal to those the writers use.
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
    return true;
}

bool Archi_language_file::read_languages(const Archi_xml_node& node)
{
    // Clearing first keeps "English" from being listed twice when a load succeeds after an earlier
    // one had set the defaults. The children's own tags are not checked: each child adds one
    // entry.
    languages.clear();
    for (std::int32_t i = 0; i < node.child_count(); ++i)
        languages.push_back(to_wstring(to_string(node.child_at(std::uint32_t(i))->get_text())));
    return true;
}

void Archi_language_file::set_defaults()
{
    show_on_startup = true;
    current_language = u"English";
    default_language = u"English";
    languages.assign(1, u"English");
}

void Archi_language_file::write_head(std::string& text)
{
    text += std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + line_end;
    text += std::string("<Language_File>") + line_end;
}

void Archi_language_file::write_languages(std::string& text) const
{
    text += std::string("  <Avaliable_Languages>") + line_end;
    for (const std::u16string& language : languages)
        text += element("    ", "Avaliable_Language", language);
    text += std::string("  </Avaliable_Languages>") + line_end;
}

void Archi_language_file::write_default(std::string& text) const
{
    text += element("  ", "Default_Language", default_language);
}

void Archi_language_file::write_current(std::string& text) const
{
    text += element("  ", "Current_Language", current_language);
}

void Archi_language_file::write_show_on_startup(std::string& text) const
{
    // Reading compares with exactly "true", so any other spelling written here would come back as
    // false.
    text += element("  ", "Show_on_Startup", show_on_startup ? u"true" : u"false");
}

void Archi_language_file::write_tail(std::string& text)
{
    text += std::string("</Language_File>") + line_end;
}

bool Archi_language_file::write()
{
    if (user_path.empty())
        return false;
    // The text is complete before the file is touched. Head and tail open and close the root
    // element, so they must stay first and last; the four parts between them could change places
    // without affecting a load.
    std::string text;
    write_head(text);
    write_languages(text);
    write_default(text);
    write_current(text);
    write_show_on_startup(text);
    write_tail(text);
    return Archi_file(user_path).replace_content(text, xml_creator, ".xml");
}

bool Archi_language_file::set_language(const std::u16string& name)
{
    // The name and the list entries are trimmed alike, so " English " finds "English", but a
    // difference in case is still a mismatch.
    const std::u16string wanted = trim(name, false);
    bool listed = false;
    for (const std::u16string& language : languages)
        listed = listed || trim(language, false) == wanted;
    if (!listed)
    {
        report_error("The Given language is not avaliable, the language could not be changed.");
        return false;
    }
    // The member is set before writing because write takes the current language from it, not from
    // an argument.
    current_language = name;
    if (!write())
    {
        report_error("Failed to update the language file, the language could not be changed.");
        return false;
    }
    return true;
}

void Archi_language_file::report_error(const std::string& message)
{
    Archi_error("Error").show(message);
}

} // namespace Archi_frame
