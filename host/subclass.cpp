// The one chain of our procedures over the standard controls: each window
// keeps a list of its layers under a private property, newest first.
#include "host/subclass.h"

#include <new>

namespace {

// A private name, so no one else reads or removes it.
const char layers_property[] = "Tessorel.Subclasses";

struct Layer {
    WNDPROC proc;      // ours
    WNDPROC previous;  // the procedure it was laid over
    bool flag;
    Layer* next;       // the layer added before this one
};

Layer* first_layer(HWND window)
{
    return static_cast<Layer*>(GetPropA(window, layers_property));
}

Layer* find_layer(HWND window, WNDPROC proc)
{
    for (Layer* layer = first_layer(window); layer; layer = layer->next)
        if (layer->proc == proc) return layer;
    return nullptr;
}

bool is_top(HWND window, WNDPROC proc)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == proc;
}

// Unlinks the layer and frees it; the property goes with the last one.
void forget_layer(HWND window, Layer* gone)
{
    Layer* first = first_layer(window);
    if (first == gone) {
        if (gone->next) SetPropA(window, layers_property, gone->next);
        else RemovePropA(window, layers_property);
    } else {
        for (Layer* layer = first; layer; layer = layer->next)
            if (layer->next == gone) {
                layer->next = gone->next;
                break;
            }
    }
    delete gone;
}

}  // namespace

bool add_subclass(HWND window, WNDPROC proc)
{
    if (find_layer(window, proc)) return false;
    Layer* layer = new (std::nothrow) Layer{proc, nullptr, false, first_layer(window)};
    if (!layer) return false;
    if (!SetPropA(window, layers_property, layer)) {
        delete layer;
        return false;
    }
    SetLastError(0);
    LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    if (previous == 0 && GetLastError() != 0) {
        forget_layer(window, layer);
        return false;
    }
    layer->previous = reinterpret_cast<WNDPROC>(previous);
    return true;
}

bool has_subclass(HWND window, WNDPROC proc) { return find_layer(window, proc) != nullptr; }

bool* subclass_flag(HWND window, WNDPROC proc)
{
    Layer* layer = find_layer(window, proc);
    return layer ? &layer->flag : nullptr;
}

LRESULT call_previous(HWND window, WNDPROC proc, UINT message, WPARAM wparam, LPARAM lparam)
{
    Layer* layer = find_layer(window, proc);
    if (!layer || !layer->previous) return DefWindowProcA(window, message, wparam, lparam);
    WNDPROC previous = layer->previous;
    if (message == WM_NCDESTROY) {
        if (is_top(window, proc)) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        forget_layer(window, layer);
    }
    return CallWindowProcA(previous, window, message, wparam, lparam);
}
