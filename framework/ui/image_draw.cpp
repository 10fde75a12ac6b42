// The colour bitmap, fitting a picture to its target and painting it.

#include "framework/ui/image.h"

#include <cstring>
#include <memory>

namespace Archi_frame
{

GSHandle Archi_image::make_colour_bitmap() const
{
    constexpr std::size_t colours = 2;
    constexpr std::size_t row_bytes = 4; // 8 one-bit pixels, padded to 4 bytes
    // 14 bytes of file header, 40 of bitmap header and two 4-byte colours put the pixels at 62;
    // eight 4-byte rows bring the whole to 94.
    constexpr std::size_t pixels_offset =
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    constexpr std::size_t size = pixels_offset + 8 * row_bytes;
    GSHandle bitmap = BMAllocateHandle(GSSize(size), 0, 0);
    if (bitmap == nullptr)
        return nullptr;
    BITMAPFILEHEADER file;
    file.bfSize = DWORD(size);
    file.bfOffBits = DWORD(pixels_offset);
    BITMAPINFOHEADER header;
    header.biWidth = 8;
    header.biHeight = 8;
    header.biBitCount = 1;
    header.biSizeImage = DWORD(8 * row_bytes);
    RGBQUAD colour;
    colour.rgbBlue = blue;
    colour.rgbGreen = green;
    colour.rgbRed = red;
    // The parts are copied bytewise because the bitmap header starts at offset 14, which is not a
    // multiple of 4, so writing through a typed pointer there could be misaligned.
    char* out = *bitmap;
    std::memcpy(out, &file, sizeof file);
    std::memcpy(out + sizeof file, &header, sizeof header);
    // Both colour table entries hold the same colour, so a pixel looks the same whichever entry
    // its bit selects.
    for (std::size_t i = 0; i < colours; ++i)
        std::memcpy(out + sizeof file + sizeof header + i * sizeof colour, &colour, sizeof colour);
    std::memset(out + pixels_offset, 0xFF, 8 * row_bytes);
    return bitmap;
}

void Archi_image::fit_to_target(Archi_draw_target& target, std::int32_t w, std::int32_t h)
{
    // Both sizes serve as divisors below; with a zero or negative one the target is left
    // unchanged.
    if (w <= 0 || h <= 0)
        return;
    // Widened to 64 bits so that the cross products, which compare the proportions without
    // dividing, cannot overflow. A 100 x 50 bitmap in a 64 x 64 target gives 6400 against 3200, so
    // the height shrinks to 32 and the top moves down by 16. Equal proportions take the same
    // branch and change nothing.
    const std::int64_t W = target.width;
    const std::int64_t H = target.height;
    // The shrunk side is centred within the target's rectangle, wherever that lies.
    if (std::int64_t(w) * H < std::int64_t(h) * W)
    {
        const auto fitted = static_cast<std::int64_t>(double(w) * double(H) / double(h) + 0.5);
        target.left = static_cast<std::int16_t>(target.left + (W - fitted) / 2);
        target.width = static_cast<std::int16_t>(fitted);
    }
    else
    {
        const auto fitted = static_cast<std::int64_t>(double(h) * double(W) / double(w) + 0.5);
        target.top = static_cast<std::int16_t>(target.top + (H - fitted) / 2);
        target.height = static_cast<std::int16_t>(fitted);
    }
}

void Archi_image::draw(Archi_draw_target* target) const
{
    if (target == nullptr)
        return;
    // Drawing loads its own copy, which is freed on every way out and is never entered among the
    // pictures handed out.
    const std::unique_ptr<Host_picture, void (*)(Host_picture*)> picture(load_picture(),
                                                                         &free_picture);
    if (picture == nullptr)
        return;
    // The sizes are checked against the data's length before a pixel is read.
    DIB_layout layout;
    const std::size_t length = std::size_t(BMGetHandleSize(picture->data));
    if (!DIB_check_file(*picture->data, length, layout))
        return;
    // This changes the caller's target, which keeps the narrowed rectangle after the call.
    fit_to_target(*target, layout.width, layout.height);
    BMModifyHandleState(picture->data, 1);
    // Points at the bitmap header, not the start of the file; the pixel offset added below is
    // counted from here.
    const char* bitmap = *picture->data + sizeof(BITMAPFILEHEADER);
    try
    {
        StretchDIBits(target->dc, target->left, target->top, target->width, target->height, 0, 0,
                      layout.width, layout.height, bitmap + layout.pixels_offset,
                      reinterpret_cast<const BITMAPINFO*>(bitmap), DIB_RGB_COLORS, SRCCOPY);
    }
    catch (...)
    {
        // A picture that cannot be painted leaves the item as it was.
    }
    // Placed after the catch so that the handle's state is changed back even when painting throws.
    BMModifyHandleState(picture->data, 3);
}

} // namespace Archi_frame
