// The tools of the add-on live in boundary/ and mass/.
