/*
 * Gives widget windows their own GTK window type, whose accessible object answers screen readers
 * with a changed role and state. Creating the first window registers that type, and its class
 * setup registers the accessible type and links the two. GTK makes the accessible object when it
 * is first asked for, as setting the texts does.
 */
#include "platform/widgetkit/desktop/WidgetAccessible.h"

#include <gtk/gtk-a11y.h>

namespace widgetkit::desktop {

namespace {

// The window's accessible object as GTK makes it, with another role and one more state.
gpointer accessibleParentClass = nullptr;

void initializeAccessible(AtkObject* object, gpointer data) {
    // GTK's own setup goes first: it sets a role too, which would replace the panel role.
    ATK_OBJECT_CLASS(accessibleParentClass)->initialize(object, data);
    atk_object_set_role(object, ATK_ROLE_PANEL);
}

AtkStateSet* accessibleStates(AtkObject* object) {
    // The caller owns the returned set, so it is not released here.
    AtkStateSet* states = ATK_OBJECT_CLASS(accessibleParentClass)->ref_state_set(object);
    atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
    return states;
}

void accessibleClassInit(gpointer klass, gpointer) {
    accessibleParentClass = g_type_class_peek_parent(klass);
    ATK_OBJECT_CLASS(klass)->initialize = &initializeAccessible;
    ATK_OBJECT_CLASS(klass)->ref_state_set = &accessibleStates;
}

GType accessibleType() {
    // A type name registers once per process, so later calls reuse the static.
    static const GType type = g_type_register_static_simple(
        GTK_TYPE_WINDOW_ACCESSIBLE, "WidgetKitDesktopWindowAccessible", sizeof(GtkWindowAccessibleClass),
        &accessibleClassInit, sizeof(GtkWindowAccessible), nullptr, GTypeFlags(0));
    return type;
}

void windowClassInit(gpointer klass, gpointer) {
    // GTK accepts only a type derived from the parent class's accessible type.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), accessibleType());
}

GType windowType() {
    static const GType type =
        g_type_register_static_simple(GTK_TYPE_WINDOW, "WidgetKitDesktopWindow", sizeof(GtkWindowClass),
                                      &windowClassInit, sizeof(GtkWindow), nullptr, GTypeFlags(0));
    return type;
}

} // namespace

GtkWidget* readableWindowNew() {
    return GTK_WIDGET(g_object_new(windowType(), "type", GTK_WINDOW_TOPLEVEL, nullptr));
}

void describeToReaders(GtkWidget* window, const std::string& name, const std::string& description) {
    AtkObject* accessible = gtk_widget_get_accessible(window);
    // g_strcmp0 also takes a null name, which differs from an empty one.
    if (g_strcmp0(atk_object_get_name(accessible), name.c_str()) != 0) {
        atk_object_set_name(accessible, name.c_str());
    }
    if (g_strcmp0(atk_object_get_description(accessible), description.c_str()) != 0) {
        atk_object_set_description(accessible, description.c_str());
    }
}

} // namespace widgetkit::desktop
