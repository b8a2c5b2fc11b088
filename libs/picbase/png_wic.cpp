// The Windows PNG codec, on the Windows Imaging Component. Pixels are taken
// as straight (not premultiplied) 32-bit BGRA; 16-bit files are read in
// their own format and reduced here with the same rounding as the native codec,
// so the same file gives the same bytes on both builds. (Wine's converter
// takes the high byte and cannot convert to 64-bit RGBA.)
#include <windows.h>
#include <initguid.h>
#include <wincodec.h>

#include "internal.h"

#include <string.h>

namespace picbase {

namespace {

template <typename T>
struct Com {
    T *p = nullptr;
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com() {
        if (p) p->Release();
    }
    T **operator&() { return &p; }
    T *operator->() const { return p; }
};

// COM for the calling thread, for the length of one call: the loader and
// export threads decode and encode without having set COM up themselves.
struct ComScope {
    HRESULT hr;
    ComScope() : hr(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
};

bool CreateFactory(IWICImagingFactory **factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, reinterpret_cast<void **>(factory)));
}

// 16-bit channels, read raw (little-endian words) and reduced with Reduce16;
// the tRNS key of grey and RGB files is applied at full depth, as libpng and
// libspng do.
bool Reduce16Bit(IWICBitmapSource *frame, UINT w, UINT h, int channels, const PngFacts &facts,
                 std::vector<uint8_t> *bgra) {
    size_t pixels = size_t(w) * h;
    std::vector<uint16_t> raw(pixels * channels);
    UINT stride = w * channels * 2;
    if (FAILED(frame->CopyPixels(nullptr, stride, stride * h, reinterpret_cast<BYTE *>(raw.data()))))
        return false;
    bgra->resize(pixels * 4);
    const uint16_t *s = raw.data();
    uint8_t *d = bgra->data();
    bool keyed = facts.hasTrns && channels != 4;
    for (size_t i = 0; i < pixels; ++i, s += channels, d += 4) {
        unsigned r = s[0], g = s[channels >= 3 ? 1 : 0], b = s[channels >= 3 ? 2 : 0];
        unsigned a = channels == 4 ? s[3] : 65535;
        if (keyed &&
            (channels == 1 ? r == facts.trnsKey[0]
                           : r == facts.trnsKey[0] && g == facts.trnsKey[1] && b == facts.trnsKey[2]))
            a = 0;
        d[0] = Reduce16(b);
        d[1] = Reduce16(g);
        d[2] = Reduce16(r);
        d[3] = Reduce16(a);
    }
    return true;
}

// The whole picture as BGRA rows top-down, width * 4 bytes each.
bool DecodeBgra(const uint8_t *bytes, size_t size, const PngFacts &facts, std::vector<uint8_t> *bgra) {
    ComScope com;
    Com<IWICImagingFactory> factory;
    if (!CreateFactory(&factory)) return false;
    Com<IWICStream> stream;
    if (FAILED(factory->CreateStream(&stream))) return false;
    if (FAILED(stream->InitializeFromMemory(const_cast<BYTE *>(bytes), static_cast<DWORD>(size))))
        return false;
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder))) return false;
    if (FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand))) return false;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame))) return false;
    UINT w = 0, h = 0;
    if (FAILED(frame->GetSize(&w, &h)) || int(w) != facts.width || int(h) != facts.height) return false;

    size_t pixels = size_t(w) * h;
    WICPixelFormatGUID native = {};
    if (FAILED(frame->GetPixelFormat(&native))) return false;
    int channels = IsEqualGUID(native, GUID_WICPixelFormat64bppRGBA)   ? 4
                   : IsEqualGUID(native, GUID_WICPixelFormat48bppRGB)  ? 3
                   : IsEqualGUID(native, GUID_WICPixelFormat16bppGray) ? 1
                                                                       : 0;
    if (facts.bitDepth == 16 && channels) return Reduce16Bit(frame.p, w, h, channels, facts, bgra);

    Com<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter))) return false;
    if (FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return false;
    bgra->resize(pixels * 4);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra->size()), bgra->data())))
        return false;
    return true;
}

}  // namespace

void Codec_InitGlobal() { CoInitialize(nullptr); }

bool Codec_Decode(const uint8_t *bytes, size_t size, const PngFacts &facts, DIB dib) {
    std::vector<uint8_t> bgra;
    if (!DecodeBgra(bytes, size, facts, &bgra) || bgra.size() != size_t(facts.width) * facts.height * 4)
        return false;
    const bool alpha = DIB_Bits(dib) == 32;
    for (int y = 0; y < facts.height; ++y) {
        const uint8_t *s = bgra.data() + size_t(y) * facts.width * 4;
        uint8_t *d = PixelAt(dib, 0, y);
        if (alpha) {
            memcpy(d, s, size_t(facts.width) * 4);
            continue;
        }
        for (int x = 0; x < facts.width; ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
        // The padding of the 24-bit row.
        memset(d, 0, size_t(PixelAt(dib, 0, y) + DIB_Pitch(dib) - d));
    }
    return true;
}

bool Codec_Encode(const uint8_t *rows, int width, int height, bool withAlpha, std::vector<uint8_t> *png) {
    ComScope com;
    Com<IWICImagingFactory> factory;
    if (!CreateFactory(&factory)) return false;
    Com<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
    Com<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder))) return false;
    if (FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache))) return false;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> props;
    if (FAILED(encoder->CreateNewFrame(&frame, &props))) return false;
    if (FAILED(frame->Initialize(props.p))) return false;
    if (FAILED(frame->SetSize(width, height))) return false;
    const GUID wanted = withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    GUID format = wanted;
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, wanted)) return false;
    UINT stride = width * (withAlpha ? 4 : 3);
    if (FAILED(frame->WritePixels(height, stride, stride * height, const_cast<BYTE *>(rows)))) return false;
    if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return false;

    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
    LARGE_INTEGER start = {};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
    png->resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG got = 0;
    if (FAILED(stream->Read(png->data(), static_cast<ULONG>(png->size()), &got)) || got != png->size())
        return false;
    return true;
}

}  // namespace picbase
