#pragma once
// OpenGL 3.3 core for the window back-end's sources only (never included by a header that game
// code sees). The vendor-neutral OpenGL library exports every core entry point and sends each call
// to whichever context is current, from GLX or EGL alike.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
