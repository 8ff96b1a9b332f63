/*
 * Lets OpenGL derive the texture coordinates from each vertex's normal and position, so the
 * surface is sent without any.
 */
#include "scenes/SphereMap.h"

#include "scenes/CBalls.h"

#include <GL/gl.h>

void SetUpSphereMap() {
    // Takes effect only while BeginSphereMap has the generation enabled.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void BeginSphereMap() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // The reflection formula needs unit normals, and the model-view matrix or the surface itself
    // may give other lengths.
    glEnable(GL_NORMALIZE);
}

void EndSphereMap() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_NORMALIZE);
}

void BeginSurface() {
    glBegin(GL_TRIANGLES);
}

void EndSurface() {
    glEnd();
}

void EmitSphereMapped(const SurfaceVertex* vertices, int count) {
    glColor3f(1, 1, 1);
    for (int n = 0; n < count; ++n) {
        // glVertex takes the normal current at that moment, so the normal goes first.
        glNormal3fv(vertices[n].normal);
        glVertex3fv(vertices[n].pos);
    }
}
