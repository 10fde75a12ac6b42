#pragma once

// The system's object for a place in the file system: it names a file or folder by its host
// location, and opens, creates, reads and writes the file there. Failures answer false, an
// empty text or -1; nothing here throws or shows a message.

#include "platform/gsroot/memory.h"
#include "platform/io/file.h"
#include "platform/io/location.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_file
{
  public:
    // Access modes of the host's open call: 0 read, 1, 2 and 4 write kinds, 3 read and write.
    static constexpr std::uint32_t mode_read = 0;
    static constexpr std::uint32_t mode_write = 1;
    static constexpr std::uint32_t mode_read_write = 3;

    // No location, no open file, mode 3.
    Archi_file();
    // Each takes its own copy of the location; a null pointer gives the empty object.
    explicit Archi_file(const IO::Location* location);
    explicit Archi_file(const IO::Location& location);
    explicit Archi_file(const std::string& path);
    explicit Archi_file(const std::u16string& path);
    // The folder path, "\", the name and, unless omitted, the extension (which carries its
    // own ".").
    Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
               bool omit_extension);
    // A copy names the same place and starts closed.
    Archi_file(const Archi_file& other);
    Archi_file& operator=(const Archi_file& other);
    virtual ~Archi_file();

    bool has_location() const { return location != nullptr; }
    const IO::Location* get_location() const { return location.get(); }

    // The full path text; empty without a location.
    std::string get_path() const;
    // The last name up to its first "." (the whole name when it has none).
    std::string get_name() const;
    // The last name with its extension.
    std::string get_local_name() const;
    bool get_full_name(std::u16string& name) const;
    // The path; for a folder it ends in one "\".
    bool get_folder_path(std::string& path) const;
    // True when this is a folder and the text is longer than "\" and ends with it.
    bool ends_with_separator(const std::string& text) const;
    // The place one name up (the same place when the location is empty).
    Archi_file get_parent() const;
    std::string get_parent_path() const;

    // 0 a file, 1 a folder, -1 missing (or not to be asked).
    std::int32_t entry_type() const;
    bool is_file() const { return entry_type() == 0; }
    bool is_folder() const { return entry_type() == 1; }
    // True unless the host's file system reports the file as not found (any other status,
    // also another error, counts as existing).
    static bool exists(const std::string& path);
    static bool create_folder(const IO::Location& location);
    static bool create_folder_tree(const IO::Location& location);

    // Opens an existing file in the mode (a file already open in another mode is reopened).
    bool open(std::uint32_t mode);
    bool close();
    bool is_open() const { return file != nullptr; }
    // Makes the file in its existing folder when there is none, opens it in the mode and gives
    // it the type code of the type text and the creator code.
    bool create(std::uint32_t creator, const std::string& type_text, std::uint32_t mode);
    // The Macintosh type code of the text after its first ".": each of its first five
    // characters shifted in as a signed 8-bit value, so ".xml" is 0x786D6C; 0 without a point.
    static std::uint32_t type_code_of(const std::string& text);
    // The open file's type and creator codes; false without an open file.
    bool query_codes(std::uint32_t& type, std::uint32_t& creator) const;

    // The length of the open file; false when it is not open or longer than 32 bits tell.
    bool get_size(std::uint32_t& length) const;
    // Reads `count` bytes into the handle (opening in mode 3 when closed); false when the
    // handle is too small for them, the mode does not read or the read fails.
    bool read(GSHandle handle, std::uint32_t count);
    // The next line without its CR or LF (a CR LF leaves the LF for an empty next line; zero
    // bytes are left out). False, with an empty line, when the file was at its end already.
    bool read_line(std::string& line);
    // The text as the file's whole content; an empty text leaves the file untouched.
    bool write_text(const std::string& text);
    // The bytes as the file's whole content (opening in mode 3 when closed); the file holds
    // exactly these bytes afterwards. A count of 0 takes the size of a host pointer.
    bool write_bytes(const char* buffer, std::uint32_t count);
    // The text at the end of the file, which is closed afterwards.
    bool append_text(const std::string& text);
    // Replaces the file with the content as one step: the content goes to a new file in the
    // same folder (made with the codes of `create`), which is synced, closed and renamed over
    // the file. On any failure the file stays as it was and nothing else is left behind. A
    // missing folder, a folder in the file's place or a write-protected file are refused.
    bool replace_content(const std::string& content, std::uint32_t creator,
                         const std::string& type_text);

    // The names of the folder's files with the extension (plain text, case ignored, with or
    // without its "."), each without its last extension; with `folders`, the names of its
    // sub-folders instead. Empty when this is not a folder.
    void enumerate(std::vector<std::string>& names, bool folders,
                   const std::string& extension) const;
    // The sub-folder of exactly that name; the empty object when there is none.
    void find_sub_folder(Archi_file& found, const std::string& name) const;
    // Copies this file over the destination file (or to a new one) as one step: a failed copy
    // leaves the destination as it was. False for a source that is no file, a destination that
    // is a folder or write-protected, or a missing destination folder.
    bool copy_to(const Archi_file& destination) const;

  private:
    std::unique_ptr<IO::Location> location;
    std::unique_ptr<IO::File> file;
    std::uint32_t mode = mode_read_write;
};

} // namespace Archi_frame
