# Writes the service worker OUT from the template IN: the site's FILES (in SITE) to keep offline,
# under a name that is the release's VERSION and a hash of those files, so that any change to the
# site is a new release to the browser.
set(sums "")
set(quoted "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${sum} ${file}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 site_sum "${sums}")
string(SUBSTRING ${site_sum} 0 16 site_sum)
set(SITE_RELEASE "${VERSION}-${site_sum}")
set(SITE_FILES "${quoted}")
configure_file(${IN} ${OUT} @ONLY)
