/*
 * Encodes a picture as a PNG file of one frame through WIC: the factory makes the stream and the
 * encoder, and the encoder makes the frame. Each must be initialized before the next step uses it.
 * The result of each call goes through Check, which turns a failure into an exception and so ends
 * the sequence there.
 */
#include "winread/png.h"

#include <wincodec.h>

#include <stdexcept>

#include "winread/held.h"
#include "winread/windows.h"

namespace winread {

namespace {

void Check(HRESULT result, const char* step, const std::wstring& path) {
    if (FAILED(result))
        throw std::runtime_error("the PNG file " + AsciiOf(path) + " could not be written: " + step + " failed, " +
                                 ResultText(result));
}

}  // namespace

void SavePng(const Picture& picture, const std::wstring& path) {
    std::vector<uint32_t> opaque(picture.pixels);
    // The top byte of a pixel is its alpha; it is set to 255, 0x00112233 becoming 0xFF112233, so
    // that no pixel comes out transparent. This is done on a copy, as the caller's picture is
    // const.
    for (uint32_t& pixel : opaque) pixel |= 0xFF000000;
    Held<IWICImagingFactory*> factory = ComObject<IWICImagingFactory>();
    Held<IWICStream*> stream = ComObject<IWICStream>();
    Held<IWICBitmapEncoder*> encoder = ComObject<IWICBitmapEncoder>();
    Held<IWICBitmapFrameEncode*> frame = ComObject<IWICBitmapFrameEncode>();
    Held<IPropertyBag2*> properties = ComObject<IPropertyBag2>();
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.Out())),
          "CoCreateInstance(WICImagingFactory)", path);
    Check(factory->CreateStream(stream.Out()), "CreateStream", path);
    Check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "InitializeFromFilename", path);
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()), "CreateEncoder", path);
    Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "IWICBitmapEncoder::Initialize", path);
    Check(encoder->CreateNewFrame(frame.Out(), properties.Out()), "CreateNewFrame", path);
    Check(frame->Initialize(properties.Get()), "IWICBitmapFrameEncode::Initialize", path);
    Check(frame->SetSize(picture.width, picture.height), "SetSize", path);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    Check(frame->SetPixelFormat(&format), "SetPixelFormat", path);
    // SetPixelFormat succeeds even when it puts another supported format in place of the one asked
    // for, so the format it wrote back must be compared before BGRA bytes are handed over.
    if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA))
        throw std::runtime_error("the PNG file could not be written: the encoder takes no 32-bit BGRA pixels");
    // Rows follow each other without padding: a width of 10 gives a stride of 40 bytes, and 5 such
    // rows a buffer of 200.
    Check(frame->WritePixels(picture.height, picture.width * 4, static_cast<UINT>(opaque.size() * 4),
                                    reinterpret_cast<BYTE*>(opaque.data())),
          "WritePixels", path);
    // The frame must be committed before the encoder, whose commit completes the file.
    Check(frame->Commit(), "IWICBitmapFrameEncode::Commit", path);
    Check(encoder->Commit(), "IWICBitmapEncoder::Commit", path);
}

}  // namespace winread
