#include "winread/png.h"

#include <wincodec.h>

#include <cstdio>
#include <stdexcept>

namespace winread {

namespace {

template <class T>
class Held {
public:
    ~Held() {
        if (object) object->Release();
    }
    T* object = nullptr;
};

void Check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        char message[120];
        std::snprintf(message, sizeof message, "the PNG file could not be written: %s failed (0x%08lx)", step,
                      static_cast<unsigned long>(result));
        throw std::runtime_error(message);
    }
}

}  // namespace

void SavePng(const Picture& picture, const std::wstring& path) {
    std::vector<uint32_t> opaque(picture.pixels);
    for (uint32_t& pixel : opaque) pixel |= 0xFF000000;
    Held<IWICImagingFactory> factory;
    Held<IWICStream> stream;
    Held<IWICBitmapEncoder> encoder;
    Held<IWICBitmapFrameEncode> frame;
    Held<IPropertyBag2> properties;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(&factory.object)),
          "CoCreateInstance(WICImagingFactory)");
    Check(factory.object->CreateStream(&stream.object), "CreateStream");
    Check(stream.object->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "InitializeFromFilename");
    Check(factory.object->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.object), "CreateEncoder");
    Check(encoder.object->Initialize(stream.object, WICBitmapEncoderNoCache), "IWICBitmapEncoder::Initialize");
    Check(encoder.object->CreateNewFrame(&frame.object, &properties.object), "CreateNewFrame");
    Check(frame.object->Initialize(properties.object), "IWICBitmapFrameEncode::Initialize");
    Check(frame.object->SetSize(picture.width, picture.height), "SetSize");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    Check(frame.object->SetPixelFormat(&format), "SetPixelFormat");
    if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA))
        throw std::runtime_error("the PNG file could not be written: the encoder takes no 32-bit BGRA pixels");
    Check(frame.object->WritePixels(picture.height, picture.width * 4, static_cast<UINT>(opaque.size() * 4),
                                    reinterpret_cast<BYTE*>(opaque.data())),
          "WritePixels");
    Check(frame.object->Commit(), "IWICBitmapFrameEncode::Commit");
    Check(encoder.object->Commit(), "IWICBitmapEncoder::Commit");
}

}  // namespace winread
