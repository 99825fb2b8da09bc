# The window layer's tests open windows of their own, never a screen of the program: they link
# the screen kit (whose session every test fixture installs) and what stands below it, no screen.
if(TARGET cb_kit_ui)
  cb_floor_archive(cb_kit_ui test_links)
endif()
