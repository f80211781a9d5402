#include "platform/render/Canvas.h"
#include "platform/render/FileOutput.h"
#include "platform/render/Painter.h"
#include "platform/render/Players.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

namespace render {
namespace {

enum class Document { svg, pdf };

// Called from inside Cairo: nothing may be thrown through it, so running out of memory becomes Cairo's
// own error status.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) noexcept {
    try {
        auto* bytes = static_cast<Bytes*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

std::optional<Bytes> renderDocument(const swiftui::DisplayList& list, Document kind, std::string& problem) {
    if (auto canvas = canvasProblem(list.size)) {
        problem = *canvas;
        return std::nullopt;
    }
    Bytes bytes;
    cairo_surface_t* surface = nullptr;
    if (kind == Document::svg) {
        surface = cairo_svg_surface_create_for_stream(appendBytes, &bytes, list.size.width, list.size.height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    } else {
        surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, list.size.width, list.size.height);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tessaro widgets");
    }
    paintSurface(surface, list, 1);
    cairo_surface_finish(surface); // writes the document's end to the stream
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cannot draw the document: ") + cairo_status_to_string(status);
        return std::nullopt;
    }
    return bytes;
}

WriteResult writeDocument(const swiftui::DisplayList& list, Document kind, const std::string& path) {
    std::string problem;
    const std::optional<Bytes> bytes = renderDocument(list, kind, problem);
    if (!bytes) {
        return WriteResult::failure("cannot render " + path + ": " + problem);
    }
    return writeFileAtomically(path, *bytes);
}

} // namespace

std::optional<Bytes> svgData(const swiftui::DisplayList& list) {
    std::string problem;
    return renderDocument(list, Document::svg, problem);
}

std::optional<Bytes> pdfData(const swiftui::DisplayList& list) {
    std::string problem;
    return renderDocument(list, Document::pdf, problem);
}

WriteResult writeSvg(const swiftui::DisplayList& list, const std::string& path) {
    return writeDocument(list, Document::svg, path);
}

WriteResult writePdf(const swiftui::DisplayList& list, const std::string& path) {
    return writeDocument(list, Document::pdf, path);
}

} // namespace render
