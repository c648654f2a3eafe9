/*
 * Converts between an in-memory RGB image and PNG bytes through libpng, with byte vectors in place
 * of files. Both directions hand libpng a callback for moving bytes and one for errors. An error
 * does not return to libpng: it jumps to the setjmp point of the running encode or decode, which
 * frees the libpng structs and gives back an empty result.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// libpng requires that an error handler does not return, so this ends in a jump. The message is
// stored first, in the string given when the struct was created.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "broken PNG";
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap. With 100 bytes, `at` 90 and `n`
    // 12, only 10 are left and decoding stops.
    if (r->bytes.size() - r->at < n) png_error(png, "the file ends too early");
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void Flush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Pixels& image) {
    std::vector<uint8_t> out;
    // The buffer must hold exactly three bytes per pixel, as the rows are read from it unchecked:
    // 4 x 2 needs 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        return out;
    std::string error;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.rgb.data() + row * y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<Pixels> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    std::string why;
    auto fail = [&](std::string text) -> std::optional<Pixels> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    // The signature is compared but not consumed: the reader still starts at byte 0, where libpng
    // expects to find it.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("out of memory");
    }
    Reader reader{bytes};
    // Declared before the jump point so that a jump back leaves nothing half made.
    std::optional<Pixels> result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(why.empty() ? "broken PNG" : why);
    }
    png_set_read_fn(png, &reader, ReadBytes);
    // A wider or taller image is refused while its header is read, before any pixel memory is
    // allocated.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // These steps bring each colour type to 8-bit RGB. Expanding turns a transparent palette entry
    // or colour into an alpha channel, which the alpha strip then drops.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below are spaced at width * 3 bytes, so a longer row would overwrite the
    // next one, or run past the buffer at the last.
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 3)
        png_error(png, "unsupported pixel layout");
    result.emplace();
    result->width = static_cast<int>(png_get_image_width(png, info));
    result->height = static_cast<int>(png_get_image_height(png, info));
    result->rgb.resize(static_cast<size_t>(result->width) * result->height * 3);
    // An interlaced image is filled in over several passes, so libpng needs all the row pointers
    // at once.
    rows.resize(static_cast<size_t>(result->height));
    for (int y = 0; y < result->height; ++y)
        rows[static_cast<size_t>(y)] =
            result->rgb.data() + static_cast<size_t>(y) * result->width * 3;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace engine
