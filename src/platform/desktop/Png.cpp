// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Png.h"

#include <png.h>

#include <cstring>

namespace bf {

Status writePng(const std::string& path, const RgbaImage& image) {
  // libpng is given no buffer length, so a short pixel vector would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    return Status::fail(path + ": the image to write has no pixels or a wrong size");
  png_image png;
  // The API requires a zeroed structure with its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
    return Status::fail(path + ": cannot write the PNG file (" + png.message + ")");
  return {};
}

Result<RgbaImage> readPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    return Error{path + ": cannot read the PNG file (" + png.message + ")"};
  // Set between the two read calls: it asks libpng to convert whatever the file holds to RGBA, and
  // PNG_IMAGE_SIZE below depends on it.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    // Releases the read state begun above.
    png_image_free(&png);
    return Error{path + ": the PNG file is damaged (" + png.message + ")"};
  }
  return image;
}

}  // namespace bf
