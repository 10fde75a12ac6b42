// Where an image's picture comes from, loading and converting it, and the pictures handed out
// to the dialog manager.

#include "framework/ui/image.h"

#include "framework/base/host_api.h"
#include "framework/base/project_services.h"
#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"
#include "framework/libpart/library.h"
#include "framework/ui/dialog.h"
#include "platform/api/fourcc.h"
#include "platform/io/file.h"

#include <limits>
#include <map>
#include <memory>

namespace Archi_frame
{

namespace
{

// Frees the host handle along with the record, so every early return in load_picture gives back
// both.
struct Picture_deleter
{
    void operator()(Host_picture* picture) const { Archi_image::free_picture(picture); }
};
using Picture_ptr = std::unique_ptr<Host_picture, Picture_deleter>;

// The pictures handed out, by the address handed out.
std::map<const void*, Host_picture*>& handed_out()
{
    static std::map<const void*, Host_picture*> pictures;
    return pictures;
}

// The order of the tests matters: the handle is dereferenced only once it is known not to be null.
bool is_checked_bitmap(const Host_picture& picture)
{
    DIB_layout layout;
    return picture.type == picture_bmp && picture.data != nullptr &&
           DIB_check_file(*picture.data, std::size_t(BMGetHandleSize(picture.data)), layout);
}

// A file name that climbs out of its folder ("..\x.bmp") names no picture of the folder.
bool stays_in_folder(const std::string& name)
{
    // Compares whole path segments, split at either slash. "a\..\x.bmp" yields "a" and then "..",
    // and is refused; "..x.bmp" is a single longer segment and passes.
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = name.find_first_of("\\/", start);
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") ==
            0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

Archi_image::Archi_image() = default;

Archi_image::Archi_image(std::int32_t number) : kind(kind_resource), number(number) {}

Archi_image::Archi_image(const std::string& file_name, const std::string& folder)
    : file_name(file_name), folder(folder)
{
}

Archi_image::Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                         const std::string& file_name, const std::string& folder)
    : file_name(file_name), folder(folder), red(red), green(green), blue(blue)
{
}

Archi_image::~Archi_image() = default;

std::uint32_t Archi_image::format_from_name(const std::string& name)
{
    // Lower-casing first lets "BMP" and "bmp" match the same comparison.
    const std::string extension = to_lower(text_from(name, '.', true));
    if (extension == "bmp")
        return picture_bmp;
    if (extension == "gif")
        return picture_gif;
    if (extension == "tiff" || extension == "tif")
        return picture_tiff;
    if (extension == "jpeg" || extension == "jpg")
        return picture_jpeg;
    if (extension == "pict")
        return picture_pict;
    return picture_none;
}

// The record receives the handle only after a complete read, so a caller never sees partly filled
// data.
bool Archi_image::read_file(const IO::Location& location, Host_picture& record)
{
    IO::File file(location, IO::File::Fail);
    if (file.GetStatus() != 0 || file.Open(IO::File::ReadMode, IO::File::FailOnAccessDenied) != 0)
        return false;
    std::uint64_t length = 0;
    // ReadBin takes a 32-bit count; a longer file would have its length cut by the cast below, so
    // it is refused before anything is allocated.
    if (file.GetDataLength(&length) != 0 || length > std::numeric_limits<std::uint32_t>::max())
        return false;
    GSHandle data = BMAllocateHandle(GSSize(length), 0, 0);
    if (data == nullptr)
        return false;
    BMModifyHandleState(data, 1);
    std::uint32_t read = 0;
    // A read can succeed and still deliver fewer bytes, so the count is compared with the length
    // too.
    const bool whole = file.ReadBin(*data, std::uint32_t(length), &read) == 0 && read == length;
    BMModifyHandleState(data, 3);
    file.Close();
    if (!whole)
    {
        BMKillHandle(&data);
        return false;
    }
    record.data = data;
    return true;
}

// The source is chosen by what is filled in: no file name means the plain colour, a name with a
// folder means a file, and a name alone means a library part. The type may be set even when false
// is returned, so only the result tells whether data is present.
bool Archi_image::read_source(Host_picture& record) const
{
    if (file_name.empty())
    {
        record.data = make_colour_bitmap();
        record.type = picture_bmp;
        return record.data != nullptr;
    }
    if (!folder.empty())
    {
        // The extension and the path are tested before the file is opened, so an unsupported name
        // such as "x.txt" causes no disk access.
        record.type = format_from_name(file_name);
        return record.type != picture_none && stays_in_folder(file_name) &&
               read_file(IO::Location(folder + file_name), record);
    }
    Archi_project_services* project = Archi_project_services::current();
    Archi_library* library = project == nullptr ? nullptr : project->get_library();
    // Without a current project or a loaded library the part stays null, and the image counts as
    // missing.
    const std::unique_ptr<Archi_libpart_definition> part =
        library == nullptr ? nullptr : library->definition_by_name(ansi_to_unicode(file_name));
    if (part == nullptr)
        return false;
    if (part->get_type() == picture_part_type)
    {
        record.type = format_from_name(to_string(part->get_file_name()));
        return record.type != picture_none && read_file(part->get_location(), record);
    }
    // Other part types have no picture file; their picture is taken from a section of the part and
    // is treated as GIF, which load_picture then converts.
    record.data = part->get_section(platform::api::fourcc("GIFF"), 65535);
    record.type = picture_gif;
    return record.data != nullptr;
}

Host_picture* Archi_image::load_picture() const
{
    // The smart pointer owns the record until the final release, so a failed read, conversion or
    // check frees whatever was already loaded.
    Picture_ptr picture(new Host_picture);
    if (!read_source(*picture) || picture->type == picture_none)
        return nullptr;
    if (picture->type != picture_bmp)
    {
        Host_picture converted;
        converted.type = picture_bmp;
        const platform::api::Host_result result =
            host_goodies_call(platform::api::fourcc("CPIC"), picture.get(), &converted);
        if (result != 0)
        {
            // A host that fails may still have handed a handle over.
            BMKillHandle(&converted.data);
            return nullptr;
        }
        // The source handle has to go before its field is overwritten, since nothing else refers
        // to it. From here the record owns the converted data.
        BMKillHandle(&picture->data);
        picture->type = converted.type;
        picture->data = converted.data;
    }
    // Whatever the file or the host delivered, only a bitmap whose sizes fit its data leaves.
    if (!is_checked_bitmap(*picture))
        return nullptr;
    return picture.release();
}

void Archi_image::free_picture(Host_picture* picture)
{
    if (picture == nullptr)
        return;
    BMKillHandle(&picture->data);
    delete picture;
}

DGPicture Archi_image::get_host_picture() const
{
    Host_picture* picture = load_picture();
    if (picture == nullptr)
        return nullptr;
    // The record is on the heap, so the address of its handle field stays the same until
    // release_picture deletes it.
    handed_out()[&picture->data] = picture;
    return &picture->data;
}

void Archi_image::get_dg_picture(std::int32_t& type, std::intptr_t& value) const
{
    if (kind == kind_resource)
    {
        type = kind_resource;
        value = number;
        return;
    }
    // Cleared before loading, so the caller gets 0 and 0 when no picture can be had.
    type = 0;
    value = 0;
    Host_picture* picture = load_picture();
    if (picture == nullptr)
        return;
    // Skips the 14-byte file header, so the address handed out is that of the bitmap header. It
    // points into the handle's data and is valid only until the picture is released.
    const char* header = *picture->data + sizeof(BITMAPFILEHEADER);
    handed_out()[header] = picture;
    type = 2;
    value = reinterpret_cast<std::intptr_t>(header);
}

void Archi_image::release_picture(const void* address)
{
    auto found = handed_out().find(address);
    if (found == handed_out().end())
        return;
    // The record pointer is copied out first, because erasing the entry invalidates the iterator.
    Host_picture* picture = found->second;
    handed_out().erase(found);
    free_picture(picture);
}

void Archi_image::release_pictures()
{
    // Each release erases its entry, so the loop takes the first one afresh on every pass instead
    // of stepping an iterator that has become invalid.
    while (!handed_out().empty())
        release_picture(handed_out().begin()->first);
}

std::size_t Archi_image::pictures_handed_out()
{
    return handed_out().size();
}

void Archi_dialog::set_item_image(std::int16_t item, const Archi_image* image)
{
    if (image == nullptr)
        return;
    // The old picture is noted before the change and released after it, so the item is not left
    // showing freed data. If the item still reports the same picture afterwards, that picture is
    // in use and is kept.
    const DGPicture previous = get_item_image(item);
    set_item_picture(item, image->get_host_picture());
    if (previous != get_item_image(item))
        Archi_image::release_picture(previous);
}

void set_item_image(Archi_dialog& dialog, std::int16_t item, const Archi_image* image)
{
    dialog.set_item_image(item, image);
}

} // namespace Archi_frame
