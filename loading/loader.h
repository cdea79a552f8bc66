// The form loading rules: turns a form description into live components owned by
// the form, in one forward pass over the reader. What is wrong with the bytes
// comes out as the class library's EReadError, with the messages of its table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClassInfo;
class FormReader;
class TComponent;
class TCustomForm;
class TPersistent;
struct PropInfo;

// Reads the descriptions of the form's class chain below TForm into the form (each
// class's RCDATA resource, named after the class), then sends the loaded
// notifications; EResNotFound when there is none. A form class calls it from its
// constructor: C++ builds the derived members (the published fields) only after
// the base constructors have run.
void LoadFormDescriptions(TCustomForm& form);

// A component class by name: the classes of the form class's published fields
// first (the class, then its ancestors), then the registered classes.
const ClassInfo* FindComponentClass(const ClassInfo& formClass, std::string_view name);

class FormLoader {
public:
    explicit FormLoader(TCustomForm& form);
    FormLoader(const FormLoader&) = delete;
    FormLoader& operator=(const FormLoader&) = delete;

    // Reads one description (signature and root record) into the form: its
    // properties and components, then references, tab order and scaling.
    void ReadRoot(const uint8_t* data, size_t size);
    // Sends the loaded notifications, in the order the components were read.
    void NotifyLoaded();

private:
    struct PendingReference {
        TPersistent* instance;
        const PropInfo* property;
        std::string name;
    };

    void ReadRootRecord(const uint8_t* data, size_t size);
    void ReadChildren(TComponent& parent, FormReader& reader, int depth);
    void ReadChild(TComponent& parent, FormReader& reader, int depth);
    void ReadProperties(TPersistent& instance, FormReader& reader);
    void ReadProperty(TPersistent& instance, FormReader& reader);
    void ReadPropertyValue(TPersistent& instance, const PropInfo& property, FormReader& reader);
    void ReadCollectionValue(TPersistent& holder, const PropInfo& property, FormReader& reader);
    void ResolveReferences();

    TCustomForm& form_;
    std::vector<TComponent*> awaitingLoaded_;
    std::vector<PendingReference> pending_;
};
