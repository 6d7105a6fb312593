// The root window: the visitor's view and the signed-in view.

#include "gallery.h"

GALLERY_SHOT("root-visitor")
{
    g.signOut();
    g.shoot();
}

GALLERY_SHOT("root-signed-in")
{
    g.signIn();
    g.shoot();
    g.signOut();
}
