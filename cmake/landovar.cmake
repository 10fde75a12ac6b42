# Collects the C++ sources below a folder; new files are picked up on the next build.
function(landovar_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()
