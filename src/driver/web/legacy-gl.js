// Three spellings of desktop OpenGL that WebGL refuses, taken as their WebGL equivalents: GL_CLAMP, which
// becomes GL_CLAMP_TO_EDGE (it differs only in how the outermost half texel blends with the border colour);
// an internal format given as a count of components, which becomes the format of the pixels; and the
// perspective-correction hint, which WebGL has no need of (it always corrects) and which each scene's start
// would otherwise answer with a warning on the console.
mergeInto(LibraryManager.library, {
  glHint: function(target, mode) {
    if (target != 0x0C50 /* GL_PERSPECTIVE_CORRECTION_HINT */)
      GLctx.hint(target, mode);
  },

  glTexParameteri: function(target, pname, param) {
    GLctx.texParameteri(target, pname, param == 0x2900 /* GL_CLAMP */ ? 0x812F /* GL_CLAMP_TO_EDGE */ : param);
  },

  glTexImage2D__deps: ['$emscriptenWebGLGetTexPixelData'],
  glTexImage2D: function(target, level, internalFormat, width, height, border, format, type, pixels) {
    if (internalFormat >= 1 && internalFormat <= 4)
      internalFormat = format;
    GLctx.texImage2D(target, level, internalFormat, width, height, border, format, type,
                     pixels ? emscriptenWebGLGetTexPixelData(type, format, width, height, pixels, internalFormat) : null);
  },
});
