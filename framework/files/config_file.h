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

    static std::string file_name() { return "VelsoraTools.xml"; }
    static std::string folder_name() { return "VellacorTools"; }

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

    // The code stored for a role key, trimmed of spaces, tabs, NULs and carriage returns.
    bool get_zone_category(const std::string& key, std::string& code) const;
    // Sets the child named by the key under "ZoneCategory" (made when missing); false without
    // a document or for a key that is no XML name (nothing changes then).
    bool set_zone_category(const std::string& key, const std::string& code);
    // The number "BaseHotspots"; 1 when missing or not an integer.
    std::int32_t get_base_hotspots() const;
    bool set_base_hotspots(std::uint32_t value);

  private:
    std::unique_ptr<Archi_xml_node> document;
};

} // namespace Archi_frame
