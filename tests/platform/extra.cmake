# The window layer's tests open windows of their own, never a screen of the program: they link
# the layer and what stands below it (the round logic that keeps the machine awake), no screen.
if(TARGET cb_platform_ui)
  cb_floor_archive(cb_platform_ui test_links)
endif()
