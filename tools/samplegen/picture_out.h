// Writing drawn images as the designer's pictures (32-bit PNG with alpha).
#ifndef SAMPLEGEN_PICTURE_OUT_H
#define SAMPLEGEN_PICTURE_OUT_H

#include "picbase.h"
#include "raster.h"

#include <string>

namespace sg {

// A 32-bit picture with straight alpha; null when memory runs out.
DIB ImageToDib(const Image &img);
// Writes the image as a PNG file; false (with a message on stderr) when the
// file cannot be written.
bool WritePicture(const Image &img, const std::string &path);
bool WriteDib(DIB dib, const std::string &path);

// The generator is given the system's paths; picbase and the design file
// take the designer's (Shift-JIS, `\`). "" when the path has no such form.
std::string DesignerPath(const std::string &native);

}  // namespace sg

#endif
