#pragma once

// The shared configuration file "VelsoraTools.xml": the zone-category roles under
// "ZoneCategory" and the number "BaseHotspots". The user's copy wins; the copy installed with
// the add-on is read while the user has none; every other element of the file is kept.

#include "framework/files/xml_node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_config_file
{
  public:
    // No document yet.
    Archi_config_file();
    Archi_config_file(const Archi_config_file&) = delete;
    Archi_config_file& operator=(const Archi_config_file&) = delete;
    ~Archi_config_file();

    // The fixed names: the file, its folder in both places, and the two folders of the user's
    // copy below the user location ("Graphisoft" \ folder \ "ArchiCAD 14").
    static constexpr const char* file_text = "VelsoraTools.xml";
    static constexpr const char* folder_text = "VellacorTools";
    static constexpr const char* company_text = "Graphisoft";
    static constexpr const char* host_text = "ArchiCAD 14";
    static std::string file_name() { return file_text; }
    static std::string folder_name() { return folder_text; }
    static std::string company_folder() { return company_text; }
    static std::string host_folder() { return host_text; }

    // The installed copy (beside the add-on's folder) and the user's copy (its folders made
    // when missing); empty when the place cannot be had.
    std::string installed_path() const;
    std::string user_path() const;

    // Reads the user's copy when there is one, else the installed copy, else starts a new
    // document (root "Vellacor"). False, after an alert when asked, when the file read does
    // not parse; then there is no document.
    bool read(bool show_errors);
    // Saves the document to the user's copy, replacing it as a whole or not at all; true
    // without a document. False, after an alert when asked, when it cannot be written.
    bool write(bool show_errors);

    bool has_document() const { return document != nullptr; }
    const Archi_xml_node* get_document() const { return document.get(); }

    // The code stored for a role key (found without regard to case), trimmed of spaces, tabs,
    // NULs and carriage returns; a line feed stays.
    bool get_zone_category(const std::u16string& key, std::string& code) const;
    // Sets the child named by the key under "ZoneCategory" (made when missing); false without
    // a document or for a key that is no XML name (nothing changes then, so the file written
    // afterwards still reads).
    bool set_zone_category(const std::u16string& key, const std::u16string& code);
    // The number "BaseHotspots"; 1 when missing, blank, or when its text as it stands (spaces
    // included) is no integer of 32 bits.
    std::int32_t get_base_hotspots() const;
    bool set_base_hotspots(std::int32_t value);

  private:
    std::unique_ptr<Archi_xml_node> document;
};

} // namespace Archi_frame
