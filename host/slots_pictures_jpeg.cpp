// The JPEG reader behind 'CPIC', on the system's libjpeg. Its errors come back through a jump
// out of the library rather than its default exit; its warnings (data cut short or damaged,
// which it would fill in grey) refuse the picture too, so a damaged picture never passes as a
// whole one.

#include "host/slots_pictures.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace host
{

namespace
{

struct Jpeg_errors
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

Jpeg_errors& errors_of(j_common_ptr info)
{
    return *reinterpret_cast<Jpeg_errors*>(info->err);
}

[[noreturn]] void on_error(j_common_ptr info)
{
    Jpeg_errors& errors = errors_of(info);
    errors.manager.format_message(info, errors.message);
    std::longjmp(errors.back, 1);
}

void on_message(j_common_ptr info, int level)
{
    // Level -1 is a warning: the data is damaged. The first one is kept as the reason.
    Jpeg_errors& errors = errors_of(info);
    if (level < 0 && errors.manager.num_warnings++ == 0)
        errors.manager.format_message(info, errors.message);
}

// Everything here is plain data or owned by libjpeg, so the jump out of it skips no destructor;
// the rows go straight into the picture, which the caller owns.
bool read_jpeg(std::string_view data, Decoded_picture& picture, Jpeg_errors& errors)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = on_error;
    errors.manager.emit_message = on_message;
    if (setjmp(errors.back) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 ||
        std::size_t(info.image_width) > picture_pixel_limit / std::size_t(info.image_height))
    {
        std::snprintf(errors.message, sizeof errors.message,
                      "a picture of %u x %u pixels is too large", unsigned(info.image_width),
                      unsigned(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<std::int32_t>(info.output_width);
    picture.height = static_cast<std::int32_t>(info.output_height);
    picture.pixels.assign(std::size_t(info.output_width) * std::size_t(info.output_height), 0);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    while (info.output_scanline < info.output_height && errors.manager.num_warnings == 0)
    {
        const std::size_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            break;
        for (std::size_t x = 0; x < info.output_width; ++x)
            picture.pixels[y * info.output_width + x] = std::uint32_t(row[0][3 * x]) << 16 |
                                                        std::uint32_t(row[0][3 * x + 1]) << 8 |
                                                        std::uint32_t(row[0][3 * x + 2]);
    }
    const bool whole =
        info.output_scanline == info.output_height && errors.manager.num_warnings == 0;
    if (whole)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole && errors.manager.num_warnings == 0;
}

} // namespace

bool decode_jpeg(std::string_view data, Decoded_picture& picture, std::string* why)
{
    Jpeg_errors errors{};
    const bool read = read_jpeg(data, picture, errors);
    if (!read && why != nullptr)
        *why = errors.message[0] != 0 ? errors.message : "the data ends too early";
    return read;
}

} // namespace host
