#pragma once

// A picture shown in a dialog item or a list-view row, described by where it comes from: a
// file in a folder (BMP, GIF, TIFF, JPEG or PICT by its extension), a picture library part of
// the project's loaded libraries, a resource image by number, or a plain colour. Loading turns
// it, anew each time, into a BMP file image (14-byte file header, bitmap header, colour table,
// pixel rows) in a host memory handle, converting other formats through the host. A loaded
// bitmap whose sizes do not fit in its data is refused like a missing one: nothing is ever
// read past the end of a picture.

#include "platform/dg/dg.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"
#include "platform/win/dib.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_dialog;

// Where a picture is painted: a device context and the rectangle, which fitting the picture
// narrows to the picture's proportions.
struct Archi_draw_target
{
    HDC dc = nullptr;
    std::uint16_t reserved = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
};
static_assert(offsetof(Archi_draw_target, width) == 10);
static_assert(offsetof(Archi_draw_target, height) == 12);
static_assert(offsetof(Archi_draw_target, left) == 14);
static_assert(offsetof(Archi_draw_target, top) == 16);

class Archi_image
{
  public:
    // DG picture kinds of a list-view row.
    static constexpr std::int16_t kind_resource = 3;
    static constexpr std::int16_t kind_picture = 6;
    // The library-part type of a picture file part.
    static constexpr std::uint32_t picture_part_type = 11;

    // No picture source: a black colour image.
    Archi_image();
    // A resource image (or an index into a list view's image strip).
    explicit Archi_image(std::int32_t number);
    // A file: `folder` (ending in a separator) followed directly by the name; an empty folder
    // means the picture library part of that name.
    Archi_image(const std::string& file_name, const std::string& folder);
    // With an empty file name: a plain colour.
    Archi_image(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                const std::string& file_name, const std::string& folder);
    Archi_image(const Archi_image& other) = default;
    Archi_image& operator=(const Archi_image& other) = default;
    virtual ~Archi_image();

    const std::string& get_file_name() const { return file_name; }
    const std::string& get_folder() const { return folder; }
    std::int16_t get_kind() const { return kind; }
    std::int32_t get_number() const { return number; }
    std::uint8_t get_red() const { return red; }
    std::uint8_t get_green() const { return green; }
    std::uint8_t get_blue() const { return blue; }

    // A new picture record of type 1 holding a checked BMP file image, or null. The caller
    // owns record and handle (free_picture).
    Host_picture* load_picture() const;
    static void free_picture(Host_picture* picture);

    // The picture as DGSetItemImage takes it: the address of the handle field of a newly
    // loaded record; null when nothing loads.
    DGPicture get_host_picture() const;
    // Kind 3: type 3 and the number. Otherwise type 2 and the address of the bitmap header of
    // a newly loaded picture; type 0 and 0 when nothing loads.
    void get_dg_picture(std::int32_t& type, std::intptr_t& value) const;
    // The pictures handed out by get_host_picture and get_dg_picture stay alive for whoever
    // shows them until they are released by the address handed out (an address that is not
    // one of them is ignored), or all at once.
    static void release_picture(const void* handed_out);
    static void release_pictures();
    static std::size_t pictures_handed_out();

    // Paints the picture into the target, fitted to its proportions; nothing when it does not
    // load. A failure of the drawing itself is ignored.
    void draw(Archi_draw_target* target) const;

    // The picture type of a name's extension (the text after its first "."): 1 bmp, 2 gif,
    // 3 tif or tiff, 4 jpg or jpeg, 5 pict, in any case; 0 for anything else.
    static std::uint32_t format_from_name(const std::string& name);
    // Reads the whole file into a new handle in the record; false, the record unchanged and
    // nothing kept, when a step fails.
    static bool read_file(const IO::Location& location, Host_picture& record);
    // An 8 x 8 one-bit BMP file image whose every pixel is the image's colour; null when the
    // handle cannot be had.
    GSHandle make_colour_bitmap() const;
    // Narrows the target's rectangle to the proportions of a w x h bitmap, centred on the
    // axis that shrinks.
    static void fit_to_target(Archi_draw_target& target, std::int32_t w, std::int32_t h);

  private:
    // The picture's data before conversion; false when there is none.
    bool read_source(Host_picture& record) const;

    std::string file_name;
    std::string folder;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int16_t kind = kind_picture;
    std::int32_t number = 0;
};

// Shows the image in the dialog's item (DGSetItemImage with its host picture); nothing without
// an image. The picture the item showed before is released when it was one of the images'.
void set_item_image(Archi_dialog& dialog, std::int16_t item, const Archi_image* image);

} // namespace Archi_frame
