// The host's picture decoders (BMP, GIF, TIFF, JPEG) on the same bytes. A picture a decoder accepts
// has its size's worth of pixels within the pixel limit, and its BMP image decodes back to the
// same pixels; the handle of that image is freed again.

#include "fuzz/support/fuzz_support.h"
#include "host/slots_pictures.h"

namespace
{

void check_decoded(bool decoded, const host::Decoded_picture& picture)
{
    if (!decoded)
        return;
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
    FUZZ_CHECK(pixels <= host::picture_pixel_limit);
    FUZZ_CHECK(picture.pixels.size() == pixels);

    GSHandle bitmap = host::encode_bmp(picture);
    FUZZ_CHECK(bitmap != nullptr);
    host::Decoded_picture back;
    const bool read = host::decode_bmp(
        std::string_view(*bitmap, static_cast<std::size_t>(BMGetHandleSize(bitmap))), back);
    BMKillHandle(&bitmap);
    FUZZ_CHECK(read);
    FUZZ_CHECK(back.width == picture.width && back.height == picture.height);
    for (std::size_t i = 0; i < pixels; ++i)
        FUZZ_CHECK((back.pixels[i] & 0xFFFFFF) == (picture.pixels[i] & 0xFFFFFF));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto decode : {host::decode_bmp, host::decode_gif, host::decode_tiff})
    {
        host::Decoded_picture picture;
        check_decoded(decode(bytes, picture), picture);
    }
    // A JPEG refused always says why.
    host::Decoded_picture jpeg;
    std::string why;
    const bool decoded = host::decode_jpeg(bytes, jpeg, &why);
    FUZZ_CHECK(decoded || !why.empty());
    check_decoded(decoded, jpeg);
    return 0;
}
