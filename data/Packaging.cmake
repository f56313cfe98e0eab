# `cpack` (or the `package` target) builds a Debian package of what
# `cmake --install` puts in place; its dependencies come from the binary
# (dpkg-shlibdeps, from dpkg-dev) plus Qt's platform plugins, which the
# program loads at run time rather than links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnovelle)
set(CPACK_PACKAGE_VENDOR Brisk)
set(CPACK_PACKAGE_CONTACT "Tarnovelle maintainers <maintainers@tarnovelle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sixteen-strip MIDI mixing console for a GS synthesizer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sixteen channel strips (fader, pan, mute, solo, four knobs, fader groups) on one\n"
    "panel, every move sending short MIDI messages on the strip's channel to a real\n"
    "MIDI port (ALSA sequencer or JACK) or to its built-in FluidSynth synthesizer.\n"
    "Setups are saved as mixer files (.qzf).")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The built-in synth links libfluidsynth (dpkg-shlibdeps adds it) and plays
# any GM font: the small one is enough, a fuller one sounds better.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
